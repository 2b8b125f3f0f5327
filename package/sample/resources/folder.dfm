object Folder: TForm
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsDialog
  Caption = '$TITLE$ Setup'
  ClientHeight = 358
  ClientWidth = 497
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object Header: TPanel
    Left = 0
    Top = 0
    Width = 497
    Height = 58
    Align = alTop
    BevelOuter = bvNone
    Color = clWhite
    TabOrder = 3
    object HeaderTitle: TLabel
      Left = 16
      Top = 10
      Width = 400
      Height = 13
      Caption = 'Installation Folder'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'Tahoma'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object HeaderText: TLabel
      Left = 28
      Top = 28
      Width = 440
      Height = 26
      AutoSize = False
      Caption = 'Where should $TITLE$ be installed?'
      WordWrap = True
    end
  end
  object HeaderLine: TBevel
    Left = 0
    Top = 58
    Width = 497
    Height = 2
    Shape = bsTopLine
  end
  object FolderText: TLabel
    Left = 28
    Top = 76
    Width = 440
    Height = 26
    AutoSize = False
    Caption = 'Setup will install $TITLE$ into the following folder. To use another folder, type it or click Browse.'
    WordWrap = True
  end
  object FolderGroup: TGroupBox
    Left = 28
    Top = 116
    Width = 440
    Height = 58
    Caption = ' Destination Folder '
    TabOrder = 4
    object TargetEdit: TEdit
      Left = 12
      Top = 22
      Width = 328
      Height = 21
      Hint = '$TARGETDIR$'
      TabOrder = 0
      Tag = 2
    end
    object BrowseButton: TButton
      Left = 350
      Top = 21
      Width = 80
      Height = 23
      Caption = 'B&rowse...'
      TabOrder = 1
      Tag = 4
    end
  end
  object SpaceText: TLabel
    Left = 28
    Top = 190
    Width = 440
    Height = 13
    Caption = 'The sample needs less than 1 KB of disk space.'
  end
  object ButtonLine: TBevel
    Left = 0
    Top = 312
    Width = 497
    Height = 2
    Shape = bsTopLine
  end
  object BackButton: TButton
    Left = 245
    Top = 324
    Width = 75
    Height = 23
    Caption = '< &Back'
    TabOrder = 2
    Tag = 2
  end
  object NextButton: TButton
    Left = 320
    Top = 324
    Width = 75
    Height = 23
    Caption = '&Next >'
    Default = True
    TabOrder = 0
    Tag = 1
  end
  object CancelButton: TButton
    Left = 407
    Top = 324
    Width = 75
    Height = 23
    Cancel = True
    Caption = 'Cancel'
    TabOrder = 1
    Tag = 3
  end
end
