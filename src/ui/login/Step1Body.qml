import QtQuick
import Talvik.Components
import Talvik.Login

// Step 1 of the sign-in screen: the illustration and a note on the left, the
// e-mail entry or the code entry on the right. The keyboard goes through the
// entry column in reading order: the field, its paste button, the main
// button, then the links of the code entry; Enter in a field does what the
// main button does.
Item {
    id: body

    required property LoginViewModel model

    function shake() {
        (model.codeSent ? codeField : emailField).shake();
    }

    // The keyboard focus to the field of the entry shown.
    function focusEntry() {
        (model.codeSent ? codeField : emailField).focusText();
    }

    // The left column.
    Column {
        id: aside
        width: 320
        anchors.verticalCenter: parent.verticalCenter
        spacing: 16

        // A little wider than the column, centred over it.
        Image {
            x: (parent.width - width) / 2
            width: AppTheme.signInIllustrationSize
            height: AppTheme.signInIllustrationSize
            source: "qrc:/assets/images/signin_cat.png"
            // Decoded at the size it is shown in device pixels: the file is
            // drawn for screens of twice the density, which a plain screen
            // would otherwise also hold in memory at full size.
            sourceSize.width: AppTheme.signInIllustrationSize * Screen.devicePixelRatio
            sourceSize.height: AppTheme.signInIllustrationSize * Screen.devicePixelRatio
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
        }

        Rectangle {
            width: parent.width
            height: infoRow.implicitHeight + 32
            radius: AppTheme.cardRadius
            color: AppTheme.cardFill
            border.color: AppTheme.border
            border.width: AppTheme.cardBorderWidth

            Row {
                id: infoRow
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 12

                Rectangle {
                    width: 40
                    height: 40
                    radius: height / 2
                    color: AppTheme.accentPale
                    anchors.verticalCenter: parent.verticalCenter

                    LineIcon {
                        anchors.centerIn: parent
                        name: "shieldCheck"
                        size: 22
                        color: AppTheme.secondary
                    }
                }

                Column {
                    width: infoRow.width - 40 - infoRow.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Text {
                        width: parent.width
                        text: qsTrId("login_info_title")
                        color: AppTheme.text
                        font.pixelSize: AppTheme.textBodyLarge
                        font.weight: Font.Bold
                        wrapMode: Text.WordWrap
                    }

                    Text {
                        width: parent.width
                        text: qsTrId("login_info_subtitle")
                        color: AppTheme.textSecondary
                        font.pixelSize: AppTheme.textNote
                        wrapMode: Text.WordWrap
                    }
                }
            }
        }
    }

    // The entry column.
    Column {
        id: emailColumn
        anchors.left: aside.right
        anchors.leftMargin: 56
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0

        StepPill {
            text: qsTrId("login_step_1_of_2")
        }

        Item { width: 1; height: 18 }

        Text {
            width: parent.width
            text: body.model.codeSent ? qsTrId("login_title_code") : qsTrId("login_title_email")
            Accessible.role: Accessible.Heading
            Accessible.name: text
            color: AppTheme.text
            font.pixelSize: AppTheme.textDisplay
            font.weight: Font.ExtraBold
            wrapMode: Text.WordWrap
        }

        Item { width: 1; height: 8 }

        Text {
            width: parent.width
            text: body.model.codeSent ? qsTrId("login_subtitle_code") + body.model.trimmedEmail
                                      : qsTrId("login_subtitle_email")
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: AppTheme.textSecondary
            font.pixelSize: AppTheme.textBodyLarge
            lineHeight: 1.2
            wrapMode: Text.WordWrap
        }

        Item { width: 1; height: 24 }

        SignInField {
            id: emailField
            objectName: "emailField"
            inputObjectName: "signin-email"
            pasteObjectName: "signin-email-paste"
            width: parent.width
            visible: !body.model.codeSent
            iconName: "at"
            hint: qsTrId("login_email_hint")
            text: body.model.email
            error: body.model.error
            busy: body.model.busy
            onEdited: text => body.model.typeEmail(text)
            onAccepted: body.model.sendCode()
            onPasteRequested: body.model.pasteEmail()
            onVisibleChanged: if (visible) focusText()
        }

        SignInField {
            id: codeField
            objectName: "codeField"
            inputObjectName: "signin-code"
            pasteObjectName: "signin-code-paste"
            width: parent.width
            visible: body.model.codeSent
            codeEntry: true
            iconName: "dots"
            hint: qsTrId("login_code_hint")
            text: body.model.code
            error: body.model.error
            busy: body.model.busy
            onEdited: text => body.model.typeCode(text)
            onAccepted: body.model.verifyCode()
            onPasteRequested: body.model.pasteCode()
            onVisibleChanged: if (visible) focusText()
        }

        Item { width: 1; height: 20 }

        Row {
            id: features
            width: parent.width
            spacing: 12

            FeatureCard {
                width: (features.width - features.spacing) / 2
                iconName: "shieldCheck"
                text: qsTrId("login_feature_no_passwords")
            }

            FeatureCard {
                width: (features.width - features.spacing) / 2
                iconName: "lock"
                text: qsTrId("login_feature_privacy")
            }
        }

        Item { width: 1; height: 22 }

        SignInButton {
            objectName: "signin-submit"
            width: parent.width
            busy: body.model.busy
            label: body.model.codeSent ? qsTrId("login_sign_in") : qsTrId("login_get_code")
            busyLabel: body.model.codeSent ? qsTrId("login_checking_code") : qsTrId("login_sending_code")
            onActivated: body.model.codeSent ? body.model.verifyCode() : body.model.sendCode()
        }

        Item { width: 1; height: 18 }

        Text {
            width: parent.width
            visible: !body.model.codeSent
            horizontalAlignment: Text.AlignHCenter
            text: qsTrId("login_auto_account")
            color: AppTheme.textSecondary
            font.pixelSize: AppTheme.textNote
            wrapMode: Text.WordWrap
        }

        Item {
            width: parent.width
            height: 22
            visible: body.model.codeSent

            LinkText {
                objectName: "signin-other-email"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("login_use_another_email")
                color: AppTheme.textSecondary
                onActivated: body.model.backToEmail()
            }

            Text {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: body.model.cooldown >= 1
                text: qsTrId("login_resend_in").arg(body.model.cooldown)
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                color: AppTheme.textSecondary
                font.pixelSize: AppTheme.textBody
            }

            LinkText {
                objectName: "signin-send-again"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: body.model.cooldown < 1
                text: qsTrId("login_send_again")
                color: AppTheme.accent
                onActivated: body.model.sendCode()
            }
        }
    }
}
